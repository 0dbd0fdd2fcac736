#pragma once
// Memory a long-lived process has freed stays with it until the allocator gives it back: a
// watch that checked a project with a million findings would sit on hundreds of megabytes
// between saves.
namespace langexport {

// Gives freed memory back to the system where the allocator can (glibc); elsewhere nothing.
void giveBackFreedMemory();

}  // namespace langexport
