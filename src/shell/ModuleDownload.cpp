#include "shell/ModuleDownload.h"

#include "runtime/core/Log.h"
#include "runtime/files/FileStore.h"
#include "runtime/modules/ModuleHost.h"
#include "runtime/modules/ModuleNode.h"
#include "runtime/core/PercentEncoding.h"
#include "runtime/net/Sha256.h"
#include "runtime/scene/TextNode.h"
#include "shell/MainController.h"

namespace hc {

const ModuleMember kModuleMembers[3] = {
    {"chat", SharedKey::chatv, &AppSettings::chatDigest, nullptr, nullptr, "loaded", "chat", true},
    {"cat stage 1", SharedKey::stage, &AppSettings::stageOneDigest, "sta", "onProgress1", "loaded1", "loader1", false},
    {"cat stage 2", SharedKey::stage1, &AppSettings::stageTwoDigest, "sta2", "onProgress2", "loaded2", "loader2",
     false},
};

namespace {

std::string fileName(const ModuleMember& m) {
    return std::string(m.baseName) + ModuleExtension;
}

}  // namespace

std::string moduleAddress(const std::string& contentServerUrl, const std::string& baseName) {
    return contentServerUrl + rt::percentEncoded(baseName) + ModuleExtension;
}

std::string progressLabel(long long loaded, long long total) {
    if (loaded < 0) loaded = 0;
    if (total <= 0) return std::to_string((loaded + 512) / 1024) + " KB";
    if (loaded > total) loaded = total;
    // loaded / total x 100 rounded to the nearest whole number, halves upward.
    return std::to_string((loaded * 200 + total) / (2 * total)) + "%";
}

ModuleDownload::ModuleDownload(MainController& mc, RunState& run, rt::ModuleHost& modules,
                               const ModuleMember& member)
    : m_mc(mc), m_run(run), m_modules(modules), m_member(member) {}

ModuleDownload::~ModuleDownload() {
    cancel();
}

void ModuleDownload::prepare() {
    if (downloading()) return;
    urlString = moduleAddress(m_mc.settings().contentServerUrl, m_member.baseName);
    urlReq = rt::HttpRequest{};
    urlReq.url = urlString;
    urlReq.maxBytes = MaxModuleBytes;
    urlReq.timeLimitMs = DownloadTimeLimitMs;
    urlStream.reset();
    fileData.clear();
}

bool ModuleDownload::downloading() const {
    return urlStream && !urlStream->finished();
}

void ModuleDownload::cancel() {
    if (!urlStream) return;
    detach();
    if (!urlStream->finished()) m_mc.platform().http.cancel(urlStream);
    urlStream.reset();
}

void ModuleDownload::imp() {
    if (downloading()) return;
    if (urlReq.url.empty()) prepare();
    urlStream = m_mc.platform().http.start(urlReq);
    urlStream->addListener(rt::EventType::Complete, m_member.loaded, [this](rt::Event&) { loaded(); });
    if (m_member.onProgress)
        urlStream->addListener(rt::EventType::Progress, m_member.onProgress,
                               [this](rt::Event& e) { onProgress(static_cast<rt::ProgressEvent&>(e)); });
    // A failed download changes nothing; the stream is only let go, so a later
    // tap or visit can start again.
    urlStream->addListener(rt::EventType::IoError, "downloadFailed", [this](rt::Event&) { failed(); });
}

void ModuleDownload::detach() {
    if (!urlStream) return;
    urlStream->removeListener(rt::EventType::Complete, m_member.loaded);
    if (m_member.onProgress) urlStream->removeListener(rt::EventType::Progress, m_member.onProgress);
    urlStream->removeListener(rt::EventType::IoError, "downloadFailed");
}

void ModuleDownload::onProgress(const rt::ProgressEvent& e) {
    if (auto* text = dynamic_cast<rt::TextNode*>(m_progress.get()))
        text->setText(progressLabel(e.bytesLoaded, e.bytesTotal));
}

void ModuleDownload::failed() {
    detach();
    urlStream.reset();
}

void ModuleDownload::loaded() {
    fileData = urlStream->data();
    detach();
    auto done = urlStream;  // kept alive to the end of its own event
    urlStream.reset();
    const std::string& digest = m_mc.settings().*m_member.digest;
    if (!rt::digestMatches(fileData, digest)) {
        rt::logLine("module '" + std::string(m_member.baseName) + "': download does not match its digest; not stored");
        return;
    }
    if (!m_mc.platform().files.writeFile(ModuleFolder, fileName(m_member), fileData)) return;
    writeText(m_run.sharedStore(), m_member.key, StageState::Downloaded);
    fileData.clear();
    // Just stored and checked: should it not read back, do not fetch it round again.
    fl_Mous(false);
}

rt::ModuleNode* ModuleDownload::fl_Mous(bool fetchAgain) {
    // Read once: the bytes whose digest is checked are the bytes that run. Anything
    // there that is not a regular file of a module's size counts as missing.
    auto bytes = m_mc.platform().files.readFile(ModuleFolder, fileName(m_member), MaxModuleBytes);
    const std::string& digest = m_mc.settings().*m_member.digest;
    if (!bytes || !rt::digestMatches(*bytes, digest)) {
        rt::logLine("module '" + std::string(m_member.baseName) + "': stored copy " +
                    (bytes ? "does not match its digest" : "is missing") +
                    (fetchAgain ? "; downloading it again" : ""));
        if (fetchAgain) imp();
        return nullptr;
    }
    std::string nodeName = m_member.nodeName;
    if (m_member.numbered) nodeName += std::to_string(++m_loads);
    auto node = m_modules.create(m_member.baseName, *bytes, nodeName);
    if (!node) return nullptr;
    auto& shown = static_cast<rt::ModuleNode&>(m_mc.addOverlay(std::move(node)));
    if (m_onModule) m_onModule(shown);
    shown.start();
    return &shown;
}

}  // namespace hc
