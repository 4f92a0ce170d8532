#include "ui/qt/application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/fixed4.h"

namespace {
#include "ui/qt/MAINICON.xpm"

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// What the toolkit accepts as a runtime directory without creating one.
bool IsPrivateDirectory(const std::string& path) {
  struct stat status = {};
  return !path.empty() && lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & 07777) == 0700;
}

bool IsSocket(const std::string& path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// No platform named, or only X11 and Wayland ones ("wayland;xcb", "xcb:opt"):
// the toolkit is going to open a display.
bool WantsDisplay() {
  const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
  for (const QByteArray& entry : platforms.split(';')) {
    const QByteArray name = entry.trimmed().split(':').front();
    if (!name.isEmpty() && !name.startsWith("xcb") && !name.startsWith("wayland")) return false;
  }
  return true;
}

bool DisplayAnnounced() {
  // Without WAYLAND_DISPLAY the Wayland library connects to wayland-0 in the
  // runtime directory.
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") ||
         (IsSet("XDG_RUNTIME_DIR") && IsSocket(Variable("XDG_RUNTIME_DIR") + "/wayland-0"));
}

void SettleSessionEnvironment() {
  if (!IsSet("XDG_RUNTIME_DIR")) {
    const std::string candidates[] = {"/run/user/" + std::to_string(geteuid()), Variable("HOME")};
    for (const std::string& candidate : candidates) {
      if (IsPrivateDirectory(candidate)) {
        setenv("XDG_RUNTIME_DIR", candidate.c_str(), 1);
        break;
      }
    }
  }
  // The bus library's own search without its last step, the autolaunch.
  if (!IsSet("DBUS_SESSION_BUS_ADDRESS") &&
      !(IsSet("XDG_RUNTIME_DIR") && IsSocket(Variable("XDG_RUNTIME_DIR") + "/bus"))) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
}

std::string Described(const char* name) {
  return IsSet(name) ? std::string(name) + "=" + Variable(name) : std::string(name) + " is not set";
}

QtMessageHandler toolkitMessages = nullptr;

// While the toolkit starts, its fatal message is the one that no platform
// could be opened; for want of a display that ends as a start without one.
void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && WantsDisplay()) {
    std::fprintf(stderr, "manevr: cannot open the display (%s; %s)\n", Described("DISPLAY").c_str(),
                 Described("WAYLAND_DISPLAY").c_str());
    std::_Exit(1);
  }
  if (toolkitMessages != nullptr) {
    toolkitMessages(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

// Drawn sharp at every size and scale a desktop asks for. The 64-pixel
// picture comes first: it is the one that a desktop taking only the first
// gets, as before there were others.
QIcon ApplicationIcon() {
  QIcon icon{QPixmap(MAINICON)};
  for (const int size : {16, 24, 32, 48, 128})
    icon.addFile(QStringLiteral(":/icons/manevr-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace

TDesktopStart::TDesktopStart() {
  SettleSessionEnvironment();
  if (WantsDisplay() && !DisplayAnnounced()) {
    std::fputs("manevr: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
    std::exit(1);
  }
  toolkitMessages = qInstallMessageHandler(StartMessage);
}

void TDesktopStart::Started() { qInstallMessageHandler(toolkitMessages); }

TApplication::TApplication() : QApplication(argc_, argv_) {
  Started();
  StartApplication();
  setWindowIcon(ApplicationIcon());
  // Binds the windows to manevr.desktop where the desktop asks for it.
  setDesktopFileName(QStringLiteral("manevr"));
}

void TApplication::MainFormCreated(TForm& form) { form.installEventFilter(this); }

int TApplication::Run() {
  if (TForm* main = MainForm()) main->show();
  return exec();
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadDecimalPointChar();
  return QApplication::event(event);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == MainForm()) quit();
  return QApplication::eventFilter(watched, event);
}
