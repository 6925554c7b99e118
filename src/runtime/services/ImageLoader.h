#pragma once
// The image views' picture source: fetches a picture over HTTP and decodes it,
// within a size cap, giving nullptr on any failure.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/Views.h"

namespace rt {

class HttpClient;
class HttpTransfer;

class ImageLoader : public ImageSource {
public:
    struct Limits {
        size_t maxBytes = 4 * 1024 * 1024;
        int maxDimension = 2048;  // pixels, either side
    };

    // The client must outlive the loader.
    explicit ImageLoader(HttpClient& http) : ImageLoader(http, Limits{}) {}
    ImageLoader(HttpClient& http, Limits limits);
    // Cancels what is still loading; those callbacks never run.
    ~ImageLoader() override;
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    void load(const std::string& url, std::function<void(std::shared_ptr<Bitmap>)> done) override;

private:
    void finish(const std::shared_ptr<HttpTransfer>& transfer);

    HttpClient& m_http;
    Limits m_limits;
    std::vector<std::shared_ptr<HttpTransfer>> m_loading;
};

// The address as a log line may show it: without query and fragment, which may
// carry a token.
std::string addressWithoutQuery(const std::string& url);

}  // namespace rt
