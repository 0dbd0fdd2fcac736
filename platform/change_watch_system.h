#pragma once
// Inside the change watch: the part every system shares, and the two calls each system's
// side provides to it.
#include <string>

#include "platform/change_polling.h"
#include "platform/change_watch.h"

namespace langexport {

struct WatchCommon {
  WatchOptions options;
  bool polling = false;
  PollingWatch poller;
  std::string notice;  // said in the next batch
};

// Starts scanning; with a reason (notification given up), a notice says so in the next batch.
void startScanning(WatchCommon& common, const std::string& reason);

// Provided by each system's side:
WatchCommon& commonOf(ChangeWatchState& state);
// Takes what the system has gathered, without waiting; may give up and start scanning.
void takeNotified(ChangeWatchState& state, ChangeBatch& out);
// Waits up to `milliseconds` for the system to gather something, or for an interrupt.
void waitForNotified(ChangeWatchState& state, int milliseconds);

}  // namespace langexport
