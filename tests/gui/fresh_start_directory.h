#pragma once
// Runs a test of the whole program in a fresh start directory, so the settings file starts new
// and stays out of the build tree.

#include <stdlib.h>

#include <QDir>
#include <QString>
#include <string>

namespace vl::gui::testing {

class FreshStartDirectory {
  public:
    FreshStartDirectory() {
        char pattern[] = "/tmp/vlsetup-gui-XXXXXX";
        path_ = mkdtemp(pattern);
        previous_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(path_));
    }
    ~FreshStartDirectory() {
        QDir::setCurrent(previous_);
        QDir(QString::fromStdString(path_)).removeRecursively();
    }
    FreshStartDirectory(const FreshStartDirectory&) = delete;
    FreshStartDirectory& operator=(const FreshStartDirectory&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    QString previous_;
};

}  // namespace vl::gui::testing
