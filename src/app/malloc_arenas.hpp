// How many heaps the C library's allocator keeps for the run's threads.
//
// By default glibc gives each thread that allocates while another holds a heap an arena of its own,
// up to eight per core. Memory one thread frees stays in that thread's arena, out of reach of the
// others, so the camera's, the tracker's and the decoders' threads each keep tens of megabytes
// resident that nobody uses. Two arenas keep the main thread's frame allocations apart from the
// workers' at a fraction of that cost.
#pragma once

namespace brindle {

// Called at start, before any thread is made.
void limitMallocArenas();

}  // namespace brindle
