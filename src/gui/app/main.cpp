#include "app/CMyrvexApp.h"

int main(int argc, char** argv) {
    CMyrvexApp app(argc, argv);
    return app.InitInstance();
}
