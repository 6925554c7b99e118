#pragma once
// The three downloadable modules (the chat module, stage one, stage two) as one
// family: each one's download, digest check, stored file and load onto the scene.
#include <functional>
#include <memory>
#include <string>

#include "runtime/net/HttpClient.h"
#include "runtime/scene/Node.h"
#include "shell/AppSettings.h"

namespace rt {
class ModuleHost;
class ModuleNode;
class ProgressEvent;
}  // namespace rt

namespace hc {

class MainController;
struct RunState;

// One row of the family. The members of each row carry the row's suffix:
//   chat:        urlString  urlReq  urlStream  fileData  imp  (no progress)  loaded  fl_Mous   (no field)
//   stage one:   urlString1 urlReq1 urlStream1 fileData1 imp1 onProgress1    loaded1 fl_Mous1  loader1
//   stage two:   urlString2 urlReq2 urlStream2 fileData2 imp2 onProgress2    loaded2 fl_Mous2  loader2
struct ModuleMember {
    const char* baseName;              // the file base name, blanks included
    const char* key;                   // SharedStore key that marks a stored copy
    std::string AppSettings::*digest;  // its SHA-256 setting
    const char* progressText;          // the host's progress text; nullptr: none shown
    const char* onProgress;            // listener names on the stream
    const char* loaded;
    const char* nodeName;  // the loader's name on the scene
    bool numbered;         // several at once: "chat1", "chat2", ...
};

enum ModuleIndex { ChatModule = 0, StageOneModule = 1, StageTwoModule = 2 };
extern const ModuleMember kModuleMembers[3];

inline constexpr const char* ModuleFolder = "pirolo";
inline constexpr const char* ModuleExtension = ".lua";
// More than any of our modules needs, far less than the client's own cap.
inline constexpr size_t MaxModuleBytes = 4u << 20;
// A download still running after this long fails like any other: a server that
// trickles bytes cannot hold a module's one download slot for the whole run.
inline constexpr long DownloadTimeLimitMs = 60 * 1000;

// contentServerUrl + the base name escaped for a URL + the extension.
std::string moduleAddress(const std::string& contentServerUrl, const std::string& baseName);
// "13%" from 1 of 8 bytes (halves upward); "12 KB" when the server gave no size.
std::string progressLabel(long long loaded, long long total);

class ModuleDownload {
public:
    ModuleDownload(MainController& mc, RunState& run, rt::ModuleHost& modules, const ModuleMember& member);
    ~ModuleDownload();

    const ModuleMember& member() const { return m_member; }
    // The address, request, stream and byte buffer made anew (urlString1, urlReq1,
    // urlStream1, fileData1). A download still running is kept: it goes on.
    void prepare();
    // imp1: starts the download; nothing more while one is running.
    void imp();
    bool downloading() const;
    void cancel();
    // fl_Mous1: reads the stored file once, checks it and runs those very bytes.
    // A copy that is missing or fails its digest is fetched again when `fetchAgain`.
    rt::ModuleNode* fl_Mous(bool fetchAgain = true);
    // Where each loaded module goes (the stage hosts keep theirs in loader1/loader2).
    void setOnModule(std::function<void(rt::ModuleNode&)> f) { m_onModule = std::move(f); }
    // The progress text of the host now shown (sta, sta2).
    void setProgressText(rt::NodeRef text) { m_progress = std::move(text); }

private:
    void onProgress(const rt::ProgressEvent& e);
    void loaded();
    void failed();
    void detach();

    MainController& m_mc;
    RunState& m_run;
    rt::ModuleHost& m_modules;
    const ModuleMember& m_member;
    std::function<void(rt::ModuleNode&)> m_onModule;
    rt::NodeRef m_progress;
    int m_loads = 0;

    std::string urlString;
    rt::HttpRequest urlReq;
    std::shared_ptr<rt::HttpTransfer> urlStream;
    std::string fileData;
};

}  // namespace hc
