// Main block TEST: the application, its one window Form1, and the message loop until the window is closed.
#include "window/Test1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int main(int argc, char *argv[])
{
    // Answered before anything needs a display, so that it works on any machine, a package builder's too.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("barcode-test " BARCODETEST_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!CanOpenWindow()) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Run it on a desktop, or under a virtual X server: xvfb-run build/window/barcode-test\n",
                     argv[0]);
        return 1;
    }
    // The window is laid out in pixels and is never rescaled, on a high-resolution screen too.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Beyond --version the program reads no command line, so Qt sees only the program's name.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    application.exec();
    Form1 = nullptr;
    return 0;
}
