// Replays kept fuzzer inputs through the same entry point, for the ordinary suite.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Each argument names one input file, passed whole to the linked fuzz target, so the exit code is
// 0 when every file opens and no promise aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        // Binary mode keeps bytes such as CR LF as saved.
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string input { std::istreambuf_iterator<char>(file), {} };
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("replayed %d inputs\n", argc - 1);
    return 0;
}
