#pragma once
// Memory a long-lived process has freed stays with it until the allocator gives it back: a
// watch that checked a project with a million findings would sit on hundreds of megabytes
// between saves.
namespace langexport {

// Gives freed memory back to the system where the allocator can (glibc); elsewhere nothing.
// True when the allocator was asked.
bool giveBackFreedMemory();

// Has every thread allocate from one heap where the allocator would give each its own (glibc):
// a part inflated on a helper thread and freed by its loader is then at once there for the
// next part instead of staying with a heap of its own. Call once, before any thread starts.
// Measured on the large benchmark project's .xlsx twin: peak 32-35 MB with a heap a thread,
// 26-29 MB with one, in the same time. True when the allocator was told (glibc).
bool shareOneHeap();

}  // namespace langexport
