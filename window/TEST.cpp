// Main block TEST: the application, its one window Form1, and the message loop until the window is closed.
#include "window/Test1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool IsSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt aborts with a bare message when it finds no display; say instead how to run the program.
bool CanOpenWindow()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int, char *argv[])
{
    if (!CanOpenWindow()) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Run it on a desktop, or under a virtual X server: xvfb-run build/window/barcode-test\n",
                     argv[0]);
        return 1;
    }
    // The window is laid out in pixels and is never rescaled, on a high-resolution screen too.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The program reads no command line, so Qt sees only the program's name.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    application.exec();
    Form1 = nullptr;
    return 0;
}
