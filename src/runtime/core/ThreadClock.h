#pragma once
// The calling thread's own processor time, in ms from an arbitrary start: what
// work took, without the pauses the machine gave other programs meanwhile.
namespace rt {

double threadCpuMs();

}  // namespace rt
