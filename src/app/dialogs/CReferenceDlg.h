#pragma once

#include <QDialog>

#include <vector>

class CKymoDoc;
class QListWidget;

// "基準ﾄﾚｰｽの表示": one tickable line per reference trace (its name); OK shows the ticked ones
// and hides the others.
class CReferenceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReferenceDlg(const CKymoDoc& doc, QWidget* parent = nullptr);
    // Whether line i is ticked.
    std::vector<bool> Shown() const;
    void SetShown(int index, bool shown);

private:
    QListWidget* m_list;
};
