#pragma once
// Every movement of one document code with the document's debit and credit totals.

#include "ledger/VentanaConsulta.h"

class QFrame;

namespace velmor
{

class YfkCTdocAdo : public VentanaConsulta
{
    Q_OBJECT
public:
    explicit YfkCTdocAdo(QWidget* parent = nullptr);

    QFrame* PanelCTAS = nullptr;
    QLineEdit* mayini = nullptr;

    QString DocumentoInicial;
    Importe TotalDebe;
    Importe TotalHaber;
    // The movements shown, as read; the listing copies them.
    QList<QSqlRecord> RsMovtos;

    // Fixed positions of the document grid.
    int columna(int codigo) const override;
    bool TraeMovtosDocumento(const QString& codigo);
    // The movements of one entry, with their totals; the choice panel hidden.
    bool TraeMovtosAsiento(qint32 ndAs, int anno);
    void activa() override;
    void listar();
    void salir();

protected:
    void enterEn(QLineEdit* caja) override;
    void entraCaja(QLineEdit* caja) override;
    void coloca(int ancho, int alto) override;
    int anchoRejillaPedido() const override;

private:
    // The grid's width and left edge, given at load.
    int m_anchoRejilla = -1;
    int m_izquierdaRejilla = 0;
    bool trae(const SeleccionMovtos& s, const QString& cabecera, const QString& totales);
    // The listing's header of an entry shown; empty for a document.
    QString m_cabecera;
};

} // namespace velmor
