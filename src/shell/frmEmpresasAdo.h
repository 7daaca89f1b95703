#pragma once
// Maintenance of the companies of the installation, for the chief user of the system
// company: key, country and tax id (name and address come from the directory),
// abbreviations for listings and the company password.

#include "schema/FunEmpresas.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor
{

class frmEmpresasAdo : public QDialog
{
    Q_OBJECT
public:
    explicit frmEmpresasAdo(QWidget* parent = nullptr);

    // False when the session may not use the window: it closes as it is shown.
    bool cargada() const { return m_cargada; }

    QGroupBox* frameCodigo = nullptr;
    QGroupBox* frameDatos1 = nullptr;
    QLineEdit* txtCodRgtro = nullptr;
    QLineEdit* txtCdPais = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtAbrev[2] = {};
    QLineEdit* txtPasw[2] = {};
    QLabel* lblTxPais = nullptr;
    QLineEdit* txtTxEmp = nullptr;
    QLineEdit* txtDirec = nullptr;
    QLineEdit* txtCdProvi = nullptr;
    QLineEdit* txtTxProvi = nullptr;
    QLineEdit* txtCdMuni = nullptr;
    QLineEdit* txtTxMuni = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    enum class Busca { Nada, Empresas, Paises, Nifs };

    void construye();
    void MuestraDatosEmpresa();
    void LimpiaDatosEmpresa();
    void MarcaRegistroModificado();
    void IniciaEdicion();
    void ponNombresProvinciaMunicipio(const DirectorioNif* dir);

    void entraCaja(QLineEdit* caja);
    void entraClave();
    void cambioClave();
    void cambioPais();
    void cambioNif();
    bool teclaCaja(QLineEdit* caja, QKeyEvent* k);
    void eligeClave();

    void nuevo();
    void modifica();
    void graba();
    void anula();
    void deshaz();
    void busca();

    void ponTexto(QLineEdit* caja, const QString& texto);

    bool m_primeraActivacion = true;
    bool m_cargada = false;
    bool m_llenando = false;
    bool m_paisAceptado = false;
    Busca m_busca = Busca::Nada;
    // The company shown, as stored: a save writes only what the user changed of it.
    std::optional<FilaEmpresa> m_fila;
};

} // namespace velmor
