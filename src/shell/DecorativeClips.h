#pragma once
// The three small animation clip classes that scenes may place: Blk_mc,
// StaggerClip and RotorClip.
namespace rt {
class SceneLibrary;
}  // namespace rt

namespace hc {

void registerDecorativeClips(rt::SceneLibrary& scenes);

}  // namespace hc
