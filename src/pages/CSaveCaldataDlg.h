#pragma once

#include "widgets/CMybutton.h"

#include <QCoreApplication>
#include <QDialog>
#include <QImage>

namespace zorvane {

// The prompt that ends a calibration run: a caption-less modal panel in the middle of its target
// screen asking "是否保存校准数据?" (its own window only without a parent). Its
// three buttons end it with the save_answer results 1 "是", 7 "否" and 2 "取消"; Enter, Esc and a close
// request of the window system (a window manager's Alt+F4) are swallowed, so only the buttons answer. UI thread only; it owns its buttons and talks to no device.
class CSaveCaldataDlg : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CSaveCaldataDlg)

public:
    // 248 x 105 dialog units.
    static constexpr int kWidth = 372;
    static constexpr int kHeight = 170;

    explicit CSaveCaldataDlg(QWidget* parent = nullptr);

    // The prompt's own picture (without its buttons), as a paint shows it.
    QImage RenderPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceAnswer(CMybutton& button, int result, QPoint at, int bitmap);

    CMybutton yesButton_;
    CMybutton noButton_;
    CMybutton cancelButton_;
};

}  // namespace zorvane
