#pragma once
// For the platform's own waits: a descriptor that becomes readable, and stays so, once an
// interrupt has arrived; -1 before the handler is installed.
namespace langexport::posix {

int interruptWakeDescriptor();

}  // namespace langexport::posix
