// Measures one durable flush of a store the size of the shared store (about
// 20 keys): the cost every store write in the game pays on the frame.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/store/StoreManager.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Measure on the disk the game would use when a folder is given.
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string tmpl = (base / "hc-store-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = tmpl;
    constexpr int kKeys = 20;
    constexpr int kFlushes = 300;
    std::vector<double> ms;
    {
        rt::StoreManager stores(dir);
        auto store = stores.open("/localhost", "/");
        if (store->inMemoryOnly()) {
            std::fprintf(stderr, "store file cannot be used\n");
            return 1;
        }
        for (int i = 0; i < kKeys; ++i) store->set("key" + std::to_string(i), rt::StoreValue::text("0"));
        store->flush();
        for (int n = 0; n < kFlushes; ++n) {
            store->set("key0", rt::StoreValue::number(n));  // as the game does: one key changed, then a flush
            auto start = std::chrono::steady_clock::now();
            if (!store->flush()) {
                std::fprintf(stderr, "flush failed\n");
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    fs::remove_all(dir);
    std::sort(ms.begin(), ms.end());
    std::printf("store flush, %d keys, WAL + synchronous=FULL: median %.3f ms, p90 %.3f ms over %d flushes\n",
                kKeys, ms[ms.size() / 2], ms[ms.size() * 9 / 10], kFlushes);
    return 0;
}
