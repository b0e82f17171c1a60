// Placeholder asset generator: creates the output folder and its stamp.
#include <filesystem>
#include <fstream>
#include <string>
int main(int argc, char** argv) {
  std::string out = "assets";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--out") out = argv[i + 1];
  std::filesystem::create_directories(out);
  std::ofstream(out + "/.complete") << "ok\n";
  return 0;
}
