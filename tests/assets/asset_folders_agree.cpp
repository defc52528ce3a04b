// asset_folders_agree FRESH COMMITTED: exits 0 when a fresh run of the generator and the
// committed set hold the same files meaning the same pictures and sounds, else lists what differs.
#include <QDir>
#include <cstdio>

#include "asset_compare.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: asset_folders_agree FRESH COMMITTED\n");
    return 2;
  }
  const QStringList complaints = varlo::assets::CompareAssetFolders(QDir(argv[1]), QDir(argv[2]));
  for (const QString& complaint : complaints) std::fprintf(stderr, "%s\n", qPrintable(complaint));
  if (!complaints.isEmpty()) {
    std::fprintf(stderr, "regenerate the assets (bash scripts/make_assets.sh): %lld files differ from a fresh run\n",
                 static_cast<long long>(complaints.size()));
    return 1;
  }
  std::printf("the committed assets agree with a fresh run within %d level\n", varlo::assets::kLevelTolerance);
  return 0;
}
