/*
 * Hands numbered tasks to forked children and collects their texts in task order. The parent forks
 * first, then writes the task numbers into one pipe that all the children read; each child appends
 * its results to a temporary file of its own, opened before the fork. Closing the pipe's write end
 * tells the children to finish, after which the parent waits for each one and reads its file. The
 * closing of pipe ends is therefore part of the protocol: a write end left open would keep the
 * children waiting for ever.
 */
#include "headless/forked_batch.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/application.h"
#include "engine/preferences.h"

namespace Tavo::Features::GamePlay {

// The affinity mask counts the cores this process is allowed to use. The fallback may report 0
// when the number is unknown, hence the lower bound of one.
int DefaultWorkerCount() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The process id makes the folder name unique, so this belongs after the fork; called before it,
// the children would all inherit the same folder.
void UseWorkerDataFolder() {
    std::filesystem::path folder = Engine::Application::persistentDataPath();
    folder /= "worker-" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    Engine::PlayerPrefs::Close();
    Engine::Application::SetPersistentDataPath(folder.string());
}

namespace {

// write may accept only part of the data or be interrupted by a signal, so the loop advances by
// what was taken and retries on EINTR. False means the rest could not be written.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One child: takes task numbers from the queue until it is closed and empty, and
// writes "<i> <length>\n<text>" records to `out`.
[[noreturn]] void RunWorker(int queue, std::FILE* out,
                            const std::function<std::string(int)>& task) {
    int i = 0;
    for (;;) {
        ssize_t n = read(queue, &i, sizeof i);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 bytes is the end of the queue: it is empty and every write end is closed.
        if (n != static_cast<ssize_t>(sizeof i)) break;
        std::string text = task(i);
        // The length comes first so a text may hold newlines or digits: task 7 returning "ok\n" is
        // stored as "7 3\nok\n".
        std::fprintf(out, "%d %zu\n", i, text.size());
        std::fwrite(text.data(), 1, text.size(), out);
    }
    bool ok = std::fflush(out) == 0;
    // _exit skips the exit handlers and static destructors copied from the parent. It does not
    // flush streams either, so the flush above must come first; its failure becomes exit status 1.
    _exit(ok ? 0 : 1);
}

bool ReadResults(std::FILE* in, std::vector<std::optional<std::string>>& results) {
    // The child inherited this open file and shares its offset, which stands at the end after the
    // child's writes.
    std::rewind(in);
    int i = 0;
    std::size_t size = 0;
    while (std::fscanf(in, "%d %zu", &i, &size) == 2) {
        // The newline is taken with fgetc because whitespace in the scanf format would also
        // swallow blanks at the start of the text. The task number is checked before it is used as
        // an index.
        if (std::fgetc(in) != '\n' || i < 0 || i >= static_cast<int>(results.size())) return false;
        std::string text(size, '\0');
        if (size && std::fread(text.data(), 1, size, in) != size) return false;
        results[static_cast<std::size_t>(i)] = std::move(text);
    }
    return true;
}

// Returning false lets a caller store the reason and clear its flag in one step, as in `ok =
// Fail(...)`.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> RunForked(int count, int workers,
                                                  const std::function<std::string(int)>& task,
                                                  std::string* error) {
    std::vector<std::string> done;
    // Runs in this process, in order; a count of zero gives an empty list rather than an error.
    if (workers <= 1 || count <= 1) {
        for (int i = 0; i < count; ++i)
            done.push_back(task(i));
        return done;
    }
    workers = std::min(workers, count);
    int queue[2];
    if (pipe(queue) != 0) {
        Fail(error, std::string("cannot make the task queue: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    std::vector<std::FILE*> outputs;
    std::vector<pid_t> children;
    bool ok = true;
    for (int w = 0; w < workers && ok; ++w) {
        std::FILE* out = std::tmpfile();
        if (!out) {
            ok = Fail(error, std::string("cannot make a result file: ") + std::strerror(errno));
            break;
        }
        pid_t pid = fork();
        if (pid < 0) {
            std::fclose(out);
            ok = Fail(error, std::string("cannot start a worker: ") + std::strerror(errno));
            break;
        }
        if (pid == 0) {
            // The child gives up its copy of the write end; otherwise its own read could never see
            // the end of the queue.
            close(queue[1]);
            RunWorker(queue[0], out, task);
        }
        outputs.push_back(out);
        children.push_back(pid);
    }
    // With the parent's read end closed, a write fails once all workers are gone, instead of
    // blocking on a full pipe. This also runs after a failed start, so that workers already forked
    // can be wound up below.
    close(queue[0]);
    // A worker that died must not take this process with it through SIGPIPE.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < count && ok; ++i)
        if (!WriteAll(queue[1], &i, sizeof i)) ok = Fail(error, "the workers stopped taking tasks");
    // Must come before the waiting: the workers leave their loop only when this last write end is
    // closed.
    close(queue[1]);
    std::signal(SIGPIPE, previous);

    std::vector<std::optional<std::string>> results(static_cast<std::size_t>(count));
    // Every child is waited for and every file closed even after a failure, so no zombie remains.
    // A file is read only once its worker has ended and the records are complete.
    for (std::size_t w = 0; w < children.size(); ++w) {
        int status = 0;
        while (waitpid(children[w], &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ok = Fail(error, "worker " + std::to_string(children[w]) +
                                 (WIFSIGNALED(status)
                                      ? " was killed by signal " + std::to_string(WTERMSIG(status))
                                      : " failed"));
        if (!ReadResults(outputs[w], results)) ok = Fail(error, "a worker's results are damaged");
        std::fclose(outputs[w]);
    }
    if (!ok) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        // The optional tells a task that returned an empty text from one with no record at all.
        if (!results[static_cast<std::size_t>(i)]) {
            Fail(error, "task " + std::to_string(i) + " was never finished");
            return std::nullopt;
        }
        done.push_back(std::move(*results[static_cast<std::size_t>(i)]));
    }
    return done;
}

}  // namespace Tavo::Features::GamePlay
