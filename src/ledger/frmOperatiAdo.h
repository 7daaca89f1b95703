#pragma once
// Operating rules of each kind of account (table Operati): the kind is chosen in two
// option groups, the six rules of each side in twelve.

#include <QDialog>
#include <QVariantList>
#include <optional>
#include <QList>

class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QPushButton;

namespace velmor
{

class frmOperatiAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmOperatiAdo(QWidget* parent = nullptr);

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QGroupBox* frameCodigo = nullptr;
    QGroupBox* frameDatos = nullptr;
    QButtonGroup* opbActPas = nullptr;
    QButtonGroup* opbTerBan = nullptr;
    // The rule groups of each side (0 debit, 1 credit), in the order of the fields.
    QList<QButtonGroup*> reglas[2];
    QList<QGroupBox*> marcosSeccion; // debit and credit section frames
    QList<QGroupBox*> marcosDestino;

    // The letters of the chosen options, empty where none is chosen.
    QString letrasActuales(int regla) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape closes nothing: Salir does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString actPas() const;
    QString terBan() const;
    void IniciaPantalla();
    void BuscaTipoCuenta();
    void IniciaEdicion();
    void LimpiaOperativa(int lado);
    bool ControlaDatos();
    void MarcaCambio();
    void ponLetras(int regla, const QString& letras);
    void cmdGraba_Click();
    void cmdAnula_Click();
    void cmdUndo_Click();
    void soloSalir();
    void muestraTipoGuardado();

    QString ClaveOperati;
    // The rules as loaded by Modify; none for New.
    std::optional<QVariantList> m_cargados;
    bool CargandoPantalla = false;
    bool PrimeraVez = true;
};

} // namespace velmor
