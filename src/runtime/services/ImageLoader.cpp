#include "runtime/services/ImageLoader.h"

#include <algorithm>

#include "runtime/gfx/ImageIO.h"
#include "runtime/net/HttpClient.h"

namespace rt {

std::string addressWithoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

ImageLoader::ImageLoader(HttpClient& http, Limits limits) : m_http(http), m_limits(limits) {}

ImageLoader::~ImageLoader() {
    for (auto& t : m_loading) m_http.cancel(t);
}

void ImageLoader::load(const std::string& url, std::function<void(std::shared_ptr<Bitmap>)> done) {
    HttpRequest req;
    req.method = "GET";
    req.url = url;
    req.maxBytes = m_limits.maxBytes;
    // The client refuses any address that is not http or https, and reports
    // that, like every other failure, from a later poll: done runs later, always.
    auto transfer = m_http.start(std::move(req));
    m_loading.push_back(transfer);
    std::weak_ptr<HttpTransfer> weak = transfer;
    auto shared = std::make_shared<std::function<void(std::shared_ptr<Bitmap>)>>(std::move(done));
    transfer->addListener(EventType::Complete, "ImageLoader", [this, weak, shared, url](Event&) {
        auto t = weak.lock();
        if (!t) return;
        auto picture = decodeImage(t->data(), m_limits.maxBytes, m_limits.maxDimension, addressWithoutQuery(url));
        finish(t);
        if (*shared) (*shared)(std::move(picture));
    });
    transfer->addListener(EventType::IoError, "ImageLoader", [this, weak, shared](Event&) {
        auto t = weak.lock();
        if (!t) return;
        finish(t);
        if (*shared) (*shared)(nullptr);
    });
}

void ImageLoader::finish(const std::shared_ptr<HttpTransfer>& transfer) {
    // The client's poll holds the transfer while it dispatches, so dropping ours here is safe.
    m_loading.erase(std::remove(m_loading.begin(), m_loading.end(), transfer), m_loading.end());
}

}  // namespace rt
