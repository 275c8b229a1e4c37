#pragma once
#include <iosfwd>
#include <string>

// The save-file fault plan of a crash or I/O fault drill, given in the environment variable
// TAVOK_SAVE_FAULT as comma-separated items:
//   trace        every save-file operation on standard error as "save-op N OP PATH" (N from 1)
//   kill=N       the program kills itself (SIGKILL) just before operation N
//   fail=N       operation N fails with EIO
//   fail-all=OP  every operation of kind OP fails with EIO (OP as trace names it: read, write, ...)
// False, with the reason on err, for a plan it does not understand.
bool installSaveFaultPlan(const std::string& plan, std::ostream& err);
