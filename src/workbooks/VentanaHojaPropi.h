#pragma once
// The frame of the owner listing windows: a property code with its live look-up, the
// search, the write and exit buttons, the hint line and the progress panel. Each
// window adds its options and hands its owners to its workbook writer.

#include "shell/Enlaces.h"
#include "workbooks/VentanaHojaExcel.h"

#include <QList>
#include <QSqlRecord>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
#include <QPushButton>

namespace velmor
{

class VentanaHojaPropi : public VentanaHojaExcel
{
    Q_OBJECT
public:
    // version: the layout version of the stored place.
    VentanaHojaPropi(const QString& nombre, const QString& titulo, int version, QWidget* parent);

    QGroupBox* frameInicial = nullptr;
    QLineEdit* txtCdFin = nullptr; // txtCdFin(0)
    QLabel* lblDeLaFinca = nullptr; // lbl(1)
    QLabel* lblTxFin = nullptr; // lblTxFin(0)
    QFrame* frameBotones = nullptr;
    QPushButton* cmdGraba = nullptr;

    // The property search (F4): answers the Recno chosen, 0 for none.
    Buscador buscador = LanzaBuscaRecno;

    // "P" input, "G" processing (runs the writer); any other does nothing.
    void CambiaModo(const QString& modo) override;
    // The owners selected by the last write, in owner-code order.
    const QList<QSqlRecord>& RsPropi() const { return m_propi; }
    // Where the last run of the writer ended.
    FinHojaExcel ultimoFin() const { return m_fin; }

protected:
    // The options of the window go here, below the property code.
    QVBoxLayout* zonaOpciones() const { return m_opciones; }
    // Enter in the code field.
    virtual QWidget* siguienteTrasCodigo() { return cmdGraba; }
    virtual void entraCodigo() { }
    // The window's own checks after the property's; false after its message.
    virtual bool compruebaOpciones() { return true; }
    virtual FinHojaExcel genera(const AvisosHojaExcel& avisos) = 0;
    // After a saved workbook: the window closes (true) or waits for the next property.
    virtual bool cierraTrasGrabar() const { return false; }
    // The write button: the owners selected, counted and confirmed.
    virtual void cmdGraba_Click();
    // The property code as typed.
    QString codigo() const;
    void entraCampo(QLineEdit* campo, const QString& normas, bool conBusca);

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The focus-entry steps of the property code.
    void entraCdFin();
    void cambiaCdFin();
    void cmdBusca_Click();

    QVBoxLayout* m_opciones = nullptr;
    QList<QSqlRecord> m_propi;
    FinHojaExcel m_fin = FinHojaExcel::Terminada;
};

} // namespace velmor
