// A settings folder of a test's own: XDG_CONFIG_HOME for the programs the test
// starts, and the same folder for this process's own settings, whose paths Qt
// reads only once.
#pragma once

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace varlo::testing {

class ScratchConfig {
 public:
  ScratchConfig() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
  }
  QString path() const { return dir_.path(); }
  // The folder the records' file lies in.
  QString folder() const { return dir_.path() + QStringLiteral("/varlo"); }

 private:
  QTemporaryDir dir_;
};

}  // namespace varlo::testing
