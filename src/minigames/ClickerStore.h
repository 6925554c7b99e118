#pragma once
// The clicker's own store "myVars": its keys, the first-run and progress
// defaults, and the one handle that serves every name the clicker knows it by.
#include <memory>

#include "runtime/store/LocalStore.h"

namespace hc {

class MainController;

inline constexpr const char* ClickerStoreName = "myVars";

// The clicker was written against thirteen handles of this store: mySo, mySol,
// mySol9, mySol9q, mySol9w, mySol9e, mySol9r, mySol9t, mySol9y, mySol9u,
// mySol9i, mySol9o and mySog. Opening a store by the same name gives the same
// store, so all thirteen read and write the same keys and one handle stands for them.
namespace ClickerKey {
inline constexpr const char* va9 = "va9";    // first-run marker
inline constexpr const char* var1 = "var1";  // saved score
inline constexpr const char* var2 = "var2";  // level of upgrade k1
inline constexpr const char* var3 = "var3";  // level of upgrade k2
inline constexpr const char* var4 = "var4";  // level of upgrade k3
inline constexpr const char* var5 = "var5";  // income levels nothing raises
inline constexpr const char* var6 = "var6";
inline constexpr const char* var7 = "var7";
inline constexpr const char* var31 = "var31";  // tap-bonus levels nothing raises
inline constexpr const char* var32 = "var32";
inline constexpr const char* var33 = "var33";
inline constexpr const char* op = "op";    // tree progress
inline constexpr const char* ser = "ser";  // written with the progress default only
inline constexpr const char* pp = "pp";    // written with the progress default only
}  // namespace ClickerKey

// Opened by its name alone, unlike the shared store.
std::shared_ptr<rt::LocalStore> openMyVars(MainController& mc);
// When `va9` is not "1": the marker, a saved score of 1 and every level at "0",
// each with its own flush.
void writeFirstRun(rt::LocalStore& store);
// When `op` is missing: `op` "1", `ser` "10", `pp` "1", each with its own flush.
void writeProgressDefaults(rt::LocalStore& store);

}  // namespace hc
