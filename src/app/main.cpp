// The program of an edition (Zemlo2026): the build gives it its tax year as ZEMLO_JAAR.

#include "core/uBelastingjaar.h"
#include "overview/uStartup.h"

#ifndef ZEMLO_JAAR
#error "ZEMLO_JAAR, the edition's tax year, comes from the build (cmake -DZEMLO_JAAR=...)"
#endif

int main(int argc, char* argv[]) {
    // First of all: every name, caption and rule from here on is the edition's.
    Belastingjaar::Stel(ZEMLO_JAAR);
    QApplication application(argc, argv);
    return RunProgram(application);
}
