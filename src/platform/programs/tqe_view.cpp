// tqe-view: the keyword-help viewer the editor starts without waiting.
//   tqe-view BOOK[+BOOK...] TOPIC
// Shows the topic's page in a window of its own until the user closes it.
#include <QApplication>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/help/help_internal.h"
#include "platform/help/keyword_viewer.h"

namespace {

std::string OwnDirectory()
{
    char resolved[PATH_MAX];
    const std::string path = realpath("/proc/self/exe", resolved) != nullptr ? resolved : "";
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt sees only the program's name: every argument is the viewer's.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const layer::ViewerContent content = layer::KeywordViewerContent(arguments, OwnDirectory());
    layer::HelpViewer viewer(content.title, content.library);
    if (content.fixedPitch) {
        viewer.UseFixedPitch();
    }
    viewer.ShowPanel(content.panel);
    return application.exec();
}
