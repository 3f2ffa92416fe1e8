// How many heaps the C library's allocator keeps for the run's threads.
//
// By default glibc gives each thread that allocates while another holds a heap an arena of its own,
// up to eight per core. Memory one thread frees stays in that thread's arena, out of reach of the
// others, so the camera's, the tracker's and the decoders' threads each keep tens of megabytes
// resident that nobody uses. Even a second arena, for the workers apart from the main thread, held
// some 50 MB more at the AR scene's peak on two cores than one shared by all, which costs no CPU
// time the runs could tell apart.
#pragma once

namespace brindle {

// Called at start, before any thread is made.
void limitMallocArenas();

}  // namespace brindle
