#pragma once
// Runs many independent headless games on all cores. The engine's runtime is one
// per process, so each worker is a forked child with its own copy of everything
// built so far; workers take task numbers from a shared queue as they finish, so a
// few long levels do not leave the other cores idle.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavo::Features::GamePlay {

// Workers to use when the caller does not say: the cores this process may run on.
int DefaultWorkerCount();

// In a worker: a data folder of its own under the current one (the run's scratch
// folder, which the parent removes with everything in it), so that the scene's
// stores of parallel workers never share a file.
void UseWorkerDataFolder();

// Calls `task(i)` for every i in [0, count), in `workers` child processes (in this
// process when workers <= 1), and returns the texts the tasks returned, by i. The
// task may build state lazily on first call; that state lives in the child. Returns
// nullopt with a reason in `error` when a worker fails or dies.
std::optional<std::vector<std::string>> RunForked(int count, int workers,
                                                  const std::function<std::string(int)>& task,
                                                  std::string* error = nullptr);

}  // namespace Tavo::Features::GamePlay
