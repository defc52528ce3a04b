// What the game's window thread pays once its window is up to load the sound module: the
// module's opening (and with it Qt Multimedia, the sound server's client and the codecs) and the
// making of its player, in a fresh process each time, as the game meets it once a start.
//   build/bench/sound_module_bench [--runs N] [path/to/libvarlo-sound.so]
// Prints every load, then the minimum, median and maximum in milliseconds.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "presentation/loaded_sound_player.h"

extern char** environ;

namespace {

// In this process: the load alone, in milliseconds, on standard output.
int LoadOnce(int argc, char* argv[], const char* module) {
  QCoreApplication app(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  varlo::LoadedSoundPlayer player{QString::fromLocal8Bit(module)};
  const bool loaded = player.Load();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (!loaded) return 1;
  std::printf("%.2f\n", took.count());
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  int runs = 10;
  std::string module = VARLO_SOUND_MODULE;
  bool once = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--once") == 0) once = true;
    else module = argv[i];
  }
  if (once) return LoadOnce(argc, argv, module.c_str());

  std::vector<double> times;
  for (int run = 0; run <= runs; ++run) {
    int out[2];
    if (::pipe(out) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char once_arg[] = "--once";
    std::vector<char*> args{argv[0], once_arg, module.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char text[64] = {};
    const ssize_t got = spawned == 0 ? ::read(out[0], text, sizeof text - 1) : -1;
    ::close(out[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(child, &status, 0);
    if (spawned != 0 || got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "sound_module_bench: the module %s did not load\n", module.c_str());
      return 1;
    }
    const double ms = std::atof(text);
    std::printf("%s %2d: loaded in %.1f ms\n", run == 0 ? "warm-up" : "load", run, ms);
    if (run > 0) times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("module loaded and player made, %zu loads: min %.1f ms, median %.1f ms, max %.1f ms\n", times.size(),
              times.front(), times[times.size() / 2], times.back());
  return 0;
}
