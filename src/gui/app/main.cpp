/*
 * A command line that AppOptions answers ends the program before the application object is built.
 */
#include <iostream>

#include "app/AppOptions.h"
#include "app/CMyrvexApp.h"

int main(int argc, char** argv) {
    if (const auto code = AppOptions::Answer(argc, argv, std::cout)) {
        return *code;
    }
    CMyrvexApp app(argc, argv);
    return app.InitInstance();
}
