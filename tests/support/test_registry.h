#pragma once

namespace zv::test {

/// The test classes of a layer's test executable, by source file name. Each
/// file registers its class (ZV_TEST_MAIN) and the first argument of the
/// command line picks the one to run, so CTest still runs, times and reports
/// every class in a process of its own, while a layer links once.
class TestRegistry final
{
public:
    using Run = int (*)(int argc, char* argv[]);

    /// Registers the class of the source file `sourceFile` (its __FILE__).
    static bool add(const char* sourceFile, Run run);
    /// Runs the class that the first argument names with the rest of the
    /// command line; without a known name, lists the names and fails.
    static int runNamed(int argc, char* argv[]);
    /// Gives the process its temporary home and its application, then runs
    /// one test class with the command line.
    static int run(int argc, char* argv[], Run run);
};

} // namespace zv::test
