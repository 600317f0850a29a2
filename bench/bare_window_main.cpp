// The bare window on its own, for the process figures: start-up, memory, CPU and exit.
#include "bench/bare_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velmor::BareWindow window;
    window.show();
    return QApplication::exec();
}
