#include "minigames/ClickerStore.h"

#include "runtime/store/StoreManager.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"

namespace hc {

std::shared_ptr<rt::LocalStore> openMyVars(MainController& mc) { return mc.platform().stores.open(ClickerStoreName); }

void writeFirstRun(rt::LocalStore& store) {
    using namespace ClickerKey;
    if (readEquals(store, va9, "1")) return;
    struct Default {
        const char* key;
        const char* value;
    };
    // A new player's saved score is 1, not 0.
    static constexpr Default defaults[] = {{va9, "1"},   {var1, "1"},  {var2, "0"}, {var3, "0"},
                                           {var4, "0"},  {var5, "0"},  {var6, "0"}, {var7, "0"},
                                           {var31, "0"}, {var32, "0"}, {var33, "0"}};
    for (const Default& d : defaults) writeText(store, d.key, d.value);
}

void writeProgressDefaults(rt::LocalStore& store) {
    using namespace ClickerKey;
    // Separate from the first-run test: a player with a marker and no progress gets only these.
    if (store.get(op)) return;
    writeText(store, op, "1");
    writeText(store, ser, "10");
    writeText(store, pp, "1");
}

}  // namespace hc
