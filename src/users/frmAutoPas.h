#pragma once
// Level and password of one permission: a maintenance window without New and Delete, its
// code the program, the user and the company. Only the chief user in the system company.

#include "shell/MantenimientoFichero.h"
#include "users/FunAutoPas.h"

namespace velmor
{

class frmAutoPas : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmAutoPas(QWidget* parent = nullptr);

    // Preset permission, set before the window is shown.
    QString QuePgm;
    QString QueUsu;
    QString QueEmp;

    QLineEdit* txtNivel = nullptr;
    QLineEdit* txtPasw = nullptr;

    bool cargado() const { return FormularioListo; }

protected:
    FichaTabla ficha() const override;
    QVariantList clave() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    void buscaCodigo(int i) override;
    bool DatosCorrectos() override { return true; }
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    void enterEnCodigo(int i) override;
    bool buscaAlEntrar() const override { return false; }
    void entraCodigo(int i) override;
    ResultadoGraba graba() override;
    void vuelveACodigo() override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
    void buscaEnCodigo(int i) override;
    void entraValor(QWidget* caja) override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ClaveAutoriza claveEnPantalla() const;
    void muestra(const std::optional<NivelAutoriza>& n);
    void vaciaVentana();
    bool conPreset() const;

    bool m_claveTocada = false; // the operator replaced or removed the password
    bool m_tocadaAlEntrar = false; // as it was when the box received the focus
    bool m_restaurando = false; // Esc is putting the box back
    bool m_conPassword = false;
    bool m_grabado = false;
    bool m_preset = false;
    bool m_rechazado = false; // the last save was refused: the record stays in sight
    QString m_nivelMostrado;
    std::optional<QString> m_hash; // the password to store, made as the save begins
};

} // namespace velmor
