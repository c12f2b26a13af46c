/*
 * Lists the document's reference traces as checkable items in the order of m_references, each
 * ticked when its trace is shown. Shown() reads the ticks back in that same order, so index i
 * refers to trace i. SetShown ticks or unticks one entry.
 */
#include "app/dialogs/CReferenceDlg.h"

#include "document/CKymoDoc.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CReferenceDlg::CReferenceDlg(const CKymoDoc& doc, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("基準ﾄﾚｰｽの表示"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("references"));
    for (const ReferenceTrace& t : doc.m_references) {
        auto* item = new QListWidgetItem(QString::fromStdString(t.name), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(t.shown ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

std::vector<bool> CReferenceDlg::Shown() const {
    std::vector<bool> shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown.push_back(m_list->item(i)->checkState() == Qt::Checked);
    return shown;
}

void CReferenceDlg::SetShown(int index, bool shown) {
    // An index outside the list makes item() return null, so the call does nothing.
    if (QListWidgetItem* item = m_list->item(index))
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}
