/*
 * Asks for the name of a new replacement package. The list shows the names listStoredReplacements
 * returns for SavePath, and picking one copies it into the name box. OK passes the box's text to
 * saveFilenameFor, and the dialog closes only when that result is non-empty. Key presses in the
 * name box pass through an event filter to filterNameKey, where Enter submits as OK does.
 * setSavePath must come before the first show, because the list is filled only then; Cancel,
 * Escape and the frame all end in reject, which empties SaveFilename.
 */
#include "app/builder/frm_save_filename.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/builder/save_name_logic.hpp"
#include "app/builder/window_support.hpp"
#include "platform/error_trap.hpp"

namespace app::builder {

namespace {
constexpr const char* kModule = "frmSaveFilename";
}

frmSaveFilename::frmSaveFilename(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveFilename"));
    setWindowTitle(QStringLiteral("Enter a name for the replacement package:"));
    setModal(true);

    m_lstFiles = new QListWidget(this);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    m_txtFilename = new QLineEdit(this);
    m_txtFilename->setObjectName(QStringLiteral("txtFilename"));
    // The filter lets eventFilter see the box's key presses before the box itself does.
    m_txtFilename->installEventFilter(this);
    // Typing and pasting stop at kMaxTypedNameLength characters, so the filter need not check
    // length.
    m_txtFilename->setMaxLength(kMaxTypedNameLength);
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter is handled by the name box alone, never by a default button.
    for (QPushButton* b : {m_cmdOK, m_cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFor("Existing Package Files For This NPC", m_lstFiles, this));
    layout->addWidget(m_lstFiles);
    layout->addWidget(labelFor("Name For This Replacement Package", m_txtFilename, this));
    layout->addWidget(m_txtFilename);
    layout->addLayout(buttons);
    resize(420, 320);

    connect(m_lstFiles, &QListWidget::itemSelectionChanged, this, &frmSaveFilename::lstFiles_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmSaveFilename::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSaveFilename::cmdCancel_Click);
}

void frmSaveFilename::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Form_Load fills the list on the first show only; Form_Activate puts the focus in the name
    // box on every show.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    Form_Activate();
}

void frmSaveFilename::Form_Load()
{
    platform::guardedVoid(kModule, "Form_Load", [&] {
        glngErrLocation = 1000;
        msFillList();
    });
}

void frmSaveFilename::Form_Activate()
{
    platform::guardedVoid(kModule, "Form_Activate", [&] {
        glngErrLocation = 1000;
        m_txtFilename->setFocus();
    });
}

void frmSaveFilename::msFillList()
{
    platform::guardedVoid(kModule, "msFillList", [&] {
        glngErrLocation = 1000;
        m_lstFiles->clear();
        for (const std::string& name : listStoredReplacements(m_savePath))
            m_lstFiles->addItem(QString::fromStdString(name));
    });
}

void frmSaveFilename::lstFiles_Click()
{
    platform::guardedVoid(kModule, "lstFiles_Click", [&] {
        glngErrLocation = 1000;
        // The selection signal also fires when the list is cleared or a row is deselected; with no
        // current selected row the box keeps its text.
        if (const QListWidgetItem* item = m_lstFiles->currentItem(); item && item->isSelected())
            m_txtFilename->setText(item->text());
    });
}

void frmSaveFilename::cmdOK_Click()
{
    platform::guardedVoid(kModule, "cmdOK_Click", [&] {
        glngErrLocation = 1000;
        // An empty result keeps the dialog open with the typed text left in the box, and
        // SaveFilename unchanged.
        const std::string result = saveFilenameFor(m_savePath, m_txtFilename->text().toStdString());
        if (result.empty())
            return;
        m_saveFilename = result;
        accept();
    });
}

void frmSaveFilename::cmdCancel_Click()
{
    platform::guardedVoid(kModule, "cmdCancel_Click", [&] {
        glngErrLocation = 1000;
        reject();
    });
}

void frmSaveFilename::reject()
{
    // Clearing here makes every way of closing other than OK leave SaveFilename empty, even on a
    // later run after an earlier OK.
    m_saveFilename.clear();
    QDialog::reject();
}

bool frmSaveFilename::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtFilename && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape (Cancel) and Tab (the next control) are keys of the dialog,
        // not characters typed into the name.
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QDialog::eventFilter(watched, event);
        // text() holds the characters the key produces; a single one goes through the name rules.
        const QString text = key->text();
        // Keys without a character (arrows, Home, Delete) edit as usual.
        if (text.size() == 1)
            return txtFilename_KeyPress(text.at(0).unicode());
        if (text.size() > 1)
            return true;  // composed input is never one of the accepted characters
    }
    return QDialog::eventFilter(watched, event);
}

bool frmSaveFilename::txtFilename_KeyPress(int characterCode)
{
    return platform::guarded(kModule, "txtFilename_KeyPress", true, [&] {
        glngErrLocation = 1000;
        // Returning false lets the box insert the character; true swallows the key.
        switch (filterNameKey(characterCode)) {
        case KeyEffect::Accept:
        {
            // A name may not start with "." (a hidden file no listing shows).
            const int at = m_txtFilename->hasSelectedText() ? m_txtFilename->selectionStart()
                                                            : m_txtFilename->cursorPosition();
            // With a selection the character replaces it from selectionStart, so a selection
            // starting at 0 counts as position 0. Example: "." with the cursor at 0 is swallowed;
            // at 3 it is typed.
            return characterCode == '.' && at == 0;
        }
        case KeyEffect::Submit:
            // Enter takes OK's own path, so a refused name keeps the dialog open just as a click
            // does.
            cmdOK_Click();
            return true;
        case KeyEffect::Discard:
            break;
        }
        // Discarded keys are swallowed and never reach the box.
        return true;
    });
}

} // namespace app::builder
