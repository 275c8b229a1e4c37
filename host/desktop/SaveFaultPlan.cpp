/*
 * Parses the fault plan and installs it as a hook that SaveFile calls with an operation and its
 * path. The hook numbers the calls and answers 0 to let one go on or an error code to fail it. A
 * plan with one bad item installs nothing.
 */
#include "SaveFaultPlan.h"
#include "data/SaveFile.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

struct Plan {
    bool trace = false;
    // Operations are numbered from 1, so 0 means not set.
    long killAt = 0, failAt = 0;
    std::string failAll;
    long seen = 0;
};

bool wholeNumber(const std::string& text, long& out) {
    // Twelve digits at most keep the sum below inside a 64-bit long.
    if (text.empty() || text.size() > 12) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return out > 0;
}

// The names come from SaveFile itself, but the list is written out: an operation not in it cannot
// be used with fail-all.
bool knownOp(const std::string& name) {
    using Op = SaveFile::Op;
    for (Op op : {Op::CreateTemp, Op::Write, Op::Sync, Op::Close, Op::Link, Op::Rename, Op::SyncDir,
                  Op::Unlink, Op::OpenRead, Op::Read})
        if (name == SaveFile::opName(op)) return true;
    return false;
}

} // namespace

bool installSaveFaultPlan(const std::string& text, std::ostream& err) {
    Plan plan;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        auto eq = item.find('=');
        std::string name = item.substr(0, eq), value = eq == std::string::npos ? "" : item.substr(eq + 1);
        bool ok = true;
        if (name == "trace" && eq == std::string::npos)
            plan.trace = true;
        else if (name == "kill")
            ok = wholeNumber(value, plan.killAt);
        else if (name == "fail")
            ok = wholeNumber(value, plan.failAt);
        else if (name == "fail-all" && knownOp(value))
            plan.failAll = value;
        else
            ok = false;
        if (!ok) {
            err << "tavok: TAVOK_SAVE_FAULT: cannot use '" << item
                << "' (trace, kill=N, fail=N or fail-all=OP, comma-separated)\n";
            return false;
        }
    }
    // The hook owns its copy of the plan, and mutable lets its counter grow from call to call.
    SaveFile::setFaultHook([plan](SaveFile::Op op, const std::string& path) mutable {
        long n = ++plan.seen;
        if (plan.trace) std::fprintf(stderr, "save-op %ld %s %s\n", n, SaveFile::opName(op), path.c_str());
        if (n == plan.killAt) {
            // SIGKILL leaves no chance to flush later, so the trace line of this operation is
            // pushed out first.
            std::fflush(stderr);
            std::raise(SIGKILL);
        }
        if (n == plan.failAt || plan.failAll == SaveFile::opName(op)) return EIO;
        return 0;
    });
    return true;
}
