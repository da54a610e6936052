// A program that takes its time, for the tests of what runs one program after another: appends
// "debut <nom>" to the file, waits 0.3 s, then appends "fin <nom>". Plain C++, so that it runs from
// anywhere on every system.
//   etape <nom> <fichier>
#include <chrono>
#include <fstream>
#include <thread>

namespace {
bool Ajoute(const char *chemin, const char *mot, const char *nom)
{
    std::ofstream f(chemin, std::ios::app);
    f << mot << ' ' << nom << '\n';
    return bool(f);
}
}

int main(int argc, char *argv[])
{
    if (argc != 3 || !Ajoute(argv[2], "debut", argv[1]))
        return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return Ajoute(argv[2], "fin", argv[1]) ? 0 : 2;
}
