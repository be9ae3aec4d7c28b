// Runs one whole-log operation as the program does, for the crash tests that
// kill it: the test's clock and its kill start with the operation, not with
// the loading of the program, for it starts only when a line comes on its
// input.
//   purge <log>
//   merge <source log> <target log> [<step> <n>]
//   contest <contest file> <target log> [<step> <n>]
// With a step (journal, block, written, synced, removed) the append stops
// the n-th time it reaches that step, says "stopped" and waits to be
// killed. With the step "limit" the program's files cannot grow past n
// bytes and a write past it kills the program (SIGXFSZ): a record torn by
// the kill stays on the disk.
#include "common/recordfile.h"
#include "logbook/logfiles.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace zelmor;

namespace {
int g_left = 0;
RecordIO::AppendStep g_stop{};

bool StepNamed(const char *name, RecordIO::AppendStep &step) {
    using S = RecordIO::AppendStep;
    const struct {
        const char *name;
        S step;
    } steps[] = {{"journal", S::JournalWritten}, {"block", S::BlockWritten}, {"written", S::RecordsWritten},
                 {"synced", S::RecordsSynced},   {"removed", S::JournalRemoved}};
    for (const auto &s : steps)
        if (std::strcmp(s.name, name) == 0) {
            step = s.step;
            return true;
        }
    return false;
}

void Say(const char *line) {
    std::puts(line);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv) {
    if (argc < 3) return 2;
    const QString what = QString::fromLocal8Bit(argv[1]);
    const bool stops = argc == 6;
    if (what == "purge" ? argc != 3 : argc != 4 && !stops) return 2;
    if (stops && std::strcmp(argv[4], "limit") == 0) {
        const struct rlimit none {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        const rlim_t at = rlim_t(std::atoll(argv[5]));
        const struct rlimit limit {at, at};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
    } else if (stops) {
        if (!StepNamed(argv[4], g_stop)) return 2;
        g_left = std::atoi(argv[5]);
        RecordIO::AppendStepHook = [](RecordIO::AppendStep step) {
            if (step != g_stop || --g_left > 0) return;
            Say("stopped");
            for (;;) ::pause();
        };
    }
    Say("ready");
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    try {
        const QString first = QString::fromLocal8Bit(argv[2]);
        if (what == "purge") PurgeDeletedRecords(first);
        else if (what == "merge") AppendLogFile(first, QString::fromLocal8Bit(argv[3]));
        else if (what == "contest") AppendContestFileToLog(first, QString::fromLocal8Bit(argv[3]));
        else return 2;
    } catch (const IoError &e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    Say("done");
    return 0;
}
