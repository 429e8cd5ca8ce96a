// gladewick: installs the error trap and runs the start-up window.
#include "app/shell/application.hpp"

int main(int argc, char** argv)
{
    return app::shell::runApplication(argc, argv);
}
