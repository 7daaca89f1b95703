#pragma once
// One large text window: a long text shown read-only, or a roomy editor for a
// caller's notes box, written back when the window closes. Each caller keeps the
// window's size and place in its own settings section.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace velmor {

class frmNotasAdo : public QDialog {
    Q_OBJECT
public:
    explicit frmNotasAdo(QWidget* padre = nullptr);

    // Set before showing: the caller's name (its section is the name and "Notas"),
    // read-only display, and in editing mode the caller's box.
    QString QuienMeLlama;
    bool TextoNotasFijo = false;
    QLineEdit* QueTxt = nullptr;

    QPlainTextEdit* txtNotas() const { return m_notas; }
    QString seccion() const { return QuienMeLlama + QStringLiteral("Notas"); }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPlainTextEdit* m_notas;
    bool m_cargado = false;
    bool m_descargado = false;
};

} // namespace velmor
