// The help window: the library's index beside the text of one panel.  It is
// plain Qt: choosing an index entry only changes what the window shows, so
// no window procedure runs from its event handlers.
#include <QFontDatabase>
#include <QListWidget>
#include <QSplitter>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/help/help_internal.h"
#include "platform/testing/test_hooks.h"

namespace layer {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 480;
constexpr int kIndexWidth = 180;

constexpr char kUsingHelpTitle[] = "ヘルプの使い方";
constexpr char kUsingHelpText[] =
    "ヘルプ ウィンドウの左側は索引、右側はヘルプの本文です。\n"
    "\n"
    "索引の語をクリックするか、選んで Enter キーを押すと、その語の説明が右側に表示されます。\n"
    "\n"
    "ヘルプは次の方法で表示できます。\n"
    "・ヘルプ メニューの「ヘルプ索引」「ヘルプ一般」「ヘルプ使用方法」\n"
    "・ダイアログの「ヘルプ」ボタン、またはダイアログでの F1 キー\n"
    "\n"
    "ヘルプ ウィンドウは開いたままでも編集を続けられます。閉じるときはウィンドウを閉じてください。";
constexpr char kIndexTitle[] = "索引";
constexpr char kIndexText[] = "左側の一覧から調べたい語を選んでください。";

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Holds the widgets and what they currently show. `library` is a reference, so the help instance
// must outlive the window. The signal handlers capture `this`, so the object must stay at one
// address, which the unique_ptr in HelpViewer ensures.
struct HelpViewer::Window {
    Window(const std::string& titleUtf8, const helplib::Library& library)
        : title(FromUtf8(titleUtf8)), library(library)
    {
        widget.resize(kWidth, kHeight);
        // Everything created with new here gets a Qt parent that leads up to `widget`, which
        // deletes it; `index` and `browser` are plain pointers that own nothing.
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* splitter = new QSplitter(Qt::Horizontal, &widget);
        index = new QListWidget(splitter);
        browser = new QTextBrowser(splitter);
        // The index starts with 180 pixels and the text with the remaining 720 - 180 = 540.
        splitter->setSizes({kIndexWidth, kWidth - kIndexWidth});
        layout->addWidget(splitter);
        for (const helplib::IndexEntry& entry : library.index) {
            auto* item = new QListWidgetItem(FromUtf8(entry.word), index);
            // The panel id travels with the item, because sorting makes the rows differ from the
            // order of library.index.
            item->setData(Qt::UserRole, entry.panel);
        }
        index->sortItems();
        // A book without an index shows its text alone.
        index->setVisible(!library.index.empty());
        // Activation covers the Enter key and clicks are handled below. Where one click raises
        // both signals, the same panel is merely shown twice.
        QObject::connect(index, &QListWidget::itemActivated, [this](QListWidgetItem* item) {
            ShowPanel(static_cast<USHORT>(item->data(Qt::UserRole).toUInt()));
        });
        QObject::connect(index, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
            ShowPanel(static_cast<USHORT>(item->data(Qt::UserRole).toUInt()));
        });
    }

    ~Window();

    // Every topic reaches the window through here, so title, text, pictures, index marking and the
    // state read by the test hook change together. A `panelShown` of 0 stands for a text that is
    // not a library panel.
    void Show(const QString& heading, const QString& text, USHORT panelShown, bool indexAsked,
              const std::vector<std::string>& pictures = {})
    {
        widget.setWindowTitle(heading.isEmpty() ? title : title + " - " + heading);
        QString shown;
        // Emptied first, so the list holds only the pictures of the topic now shown.
        pictureUrls.clear();
        for (const std::string& picture : pictures) {
            const QUrl url = QUrl::fromLocalFile(FromUtf8(library.pictureFolder + picture));
            pictureUrls.push_back(url);
            shown += "<p><img src=\"" + url.toString().toHtmlEscaped() + "\"></p>";
        }
        // Library text is plain text: escaping shows "<" and "&" as written instead of as markup,
        // and pre-wrap keeps line breaks and runs of spaces that HTML would fold.
        browser->setHtml("<h3>" + heading.toHtmlEscaped() + "</h3>" + shown +
                         "<div style=\"white-space: pre-wrap\">" + text.toHtmlEscaped() + "</div>");
        panel = panelShown;
        indexShown = indexAsked;
        // The index marks only the entry whose panel is shown: an entry
        // chosen before stays no longer marked once another topic comes.
        QListWidgetItem* current = index->currentItem();
        // If the user chose the entry for panel 12 and panel 12 is shown, it stays marked; if
        // panel 20 comes next through a help key, 12 differs from 20 and the mark goes. Panel ids
        // start at 1, so the built-in texts with 0 match no entry.
        if (current == nullptr || indexAsked || current->data(Qt::UserRole).toUInt() != panelShown) {
            index->setCurrentItem(nullptr);
            index->clearSelection();
        }
        // Closing the window only hides it, so a later request must show it again and bring it to
        // the front.
        widget.show();
        widget.raise();
        widget.activateWindow();
        Shown() = this;
    }

    // An id missing from the library leaves the window as it is.
    void ShowPanel(USHORT id)
    {
        const auto found = library.panels.find(id);
        if (found != library.panels.end()) {
            Show(FromUtf8(found->second.title), FromUtf8(found->second.text), id, false, found->second.pictures);
        }
    }

    // The window that showed something last, for the test hook.
    static Window*& Shown()
    {
        static Window* shown = nullptr;
        return shown;
    }

    QWidget widget;
    QListWidget* index = nullptr;
    QTextBrowser* browser = nullptr;
    QString title;
    const helplib::Library& library;
    USHORT panel = 0;
    std::vector<QUrl> pictureUrls;  // of the panel shown
    bool indexShown = false;
};

HelpViewer::Window::~Window()
{
    // Another viewer may have shown something since, and its pointer must not be cleared.
    if (Shown() == this) {
        Shown() = nullptr;
    }
}

HelpViewer::HelpViewer(const std::string& titleUtf8, const helplib::Library& library)
    : window_(std::make_unique<Window>(titleUtf8, library))
{
}

// Defined here because unique_ptr can destroy Window only where the type is complete.
HelpViewer::~HelpViewer() = default;

void HelpViewer::ShowPanel(USHORT panel) { window_->ShowPanel(panel); }

void HelpViewer::ShowUsingHelp() { window_->Show(kUsingHelpTitle, kUsingHelpText, 0, false); }

void HelpViewer::UseFixedPitch()
{
    // Columns line up only when all characters are equally wide; the pre-wrap style in Show()
    // already keeps their spaces.
    window_->browser->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void HelpViewer::ShowIndex()
{
    window_->Show(kIndexTitle, kIndexText, 0, true);
    // With the focus in the list, the user can pick a word with the keyboard at once.
    window_->index->setFocus(Qt::OtherFocusReason);
}

}  // namespace layer

// Before anything was shown, or once the viewer that showed last is gone, the result is a default
// view.
testhooks::HelpViewerView testhooks::HelpViewerSnapshot()
{
    const layer::HelpViewer::Window* window = layer::HelpViewer::Window::Shown();
    HelpViewerView view;
    if (window == nullptr) {
        return view;
    }
    view.visible = window->widget.isVisible();
    view.title = window->widget.windowTitle().toStdString();
    view.text = window->browser->toPlainText().toStdString();
    view.panel = window->panel;
    view.indexShown = window->indexShown;
    for (const QUrl& url : window->pictureUrls) {
        // The browser may hand back a decoded image or the raw file bytes, so both forms are tried
        // below.
        const QVariant image = window->browser->loadResource(QTextDocument::ImageResource, url);
        view.pictures.push_back(url.fileName().toStdString());
        const QImage read = image.typeId() == QMetaType::QImage ? image.value<QImage>()
                                                                : QImage::fromData(image.toByteArray());
        // Adds 1 for each picture that decodes, so comparing this with the number of pictures
        // reveals a missing or broken file.
        view.picturesDrawn += !read.isNull();
    }
    for (int i = 0; i < window->index->count(); ++i) {
        view.indexWords.push_back(window->index->item(i)->text().toStdString());
    }
    for (const QListWidgetItem* item : window->index->selectedItems()) {
        view.selectedIndexWords.push_back(item->text().toStdString());
    }
    return view;
}

bool testhooks::ClickHelpIndexWord(const std::string& word)
{
    layer::HelpViewer::Window* window = layer::HelpViewer::Window::Shown();
    if (window == nullptr) {
        return false;
    }
    // Only the whole word matches; if several entries carry it, the first in the sorted list is
    // taken.
    const QList<QListWidgetItem*> found = window->index->findItems(QString::fromStdString(word), Qt::MatchExactly);
    if (found.isEmpty()) {
        return false;
    }
    // What a click on the entry does: it becomes the current, selected one.
    window->index->setCurrentItem(found.front());
    // Emitting the signal runs the handler connected in the constructor, which shows the panel.
    // The entry must already be current by then, or Show() would clear the marking.
    emit window->index->itemClicked(found.front());
    return true;
}
