/*
 * A read-only text dialog for FIR order notices, with OK and an optional Cancel that rejects.
 * CQtDocumentUi::ShowFirNotice opens it with the constructor's default for Cancel and ignores the
 * result.
 */
#include "app/dialogs/CFirNoticeDlg.h"

#include "app/CQtDocumentUi.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFirNoticeDlg::CFirNoticeDlg(const QString& text, QWidget* parent, bool withCancel)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("FIRのオーダー"));
    m_text = new QPlainTextEdit(text);
    m_text->setReadOnly(true);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setMinimumSize(360, 90);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    if (withCancel) {
        QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
        cancel->setText(QStringLiteral("ｷｬﾝｾﾙ"));
        cancel->setObjectName(QStringLiteral("cancel"));
        // Cancel's click reaches reject only through this connection, which is made only when
        // Cancel exists.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
}

QString CFirNoticeDlg::Text() const {
    return m_text->toPlainText();
}

void CQtDocumentUi::ShowFirNotice(const std::string& text) {
    CFirNoticeDlg notice(QString::fromStdString(text), m_parent);
    // Blocks until the dialog closes; the result is discarded, so how it was closed makes no
    // difference here.
    notice.exec();
}
