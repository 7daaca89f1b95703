#pragma once
// Personal help notes: the user's own notes per help name (normally the
// workstation's) and kind, kept in the column-report store.

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace velmor {

class AyudaParticularxPuesto : public QDialog {
    Q_OBJECT
public:
    explicit AyudaParticularxPuesto(QWidget* padre = nullptr);

    // Creates the notes table when missing; false when it cannot.
    bool OpenAyudaxPuesto();

    QComboBox* Combo1() const { return m_tipo; }
    QLineEdit* TxtPto() const { return m_puesto; }
    QPlainTextEdit* txtComent() const { return m_nota; }
    QToolButton* cmdGraba() const { return m_graba; }
    QToolButton* cmdUndo() const { return m_undo; }
    QLabel* LblUsuario() const { return m_usuario; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString tipo() const;
    void leeNota();
    void cambiaPuesto();
    void dejaPuesto();
    void graba();
    void deshace();
    void ponTexto(const QString& texto);
    bool teclaTexto(QObject* o, QKeyEvent* k, const QString& alEntrar);

    QLabel* m_usuario;
    QComboBox* m_tipo;
    QLineEdit* m_puesto;
    QPlainTextEdit* m_nota;
    QToolButton* m_graba;
    QToolButton* m_undo;
    QString m_notaAlEntrar;
    QString m_puestoAlEntrar;
    // The note of this name and kind as last read or saved: a save needs it unchanged.
    std::optional<QString> m_leida;
    bool m_abierta = false;
    bool m_activada = false;
    bool m_rellenando = false;
    bool m_preguntando = false;
};

} // namespace velmor
