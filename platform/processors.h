#pragma once
// How many processors this process may run on, for deciding how many threads are worth
// starting: a thread beyond them only takes turns with the others.
namespace langexport {

// The processors this process may run on (its affinity, so a run confined to two of them
// counts two); at least 1.
int usableProcessors();

}  // namespace langexport
