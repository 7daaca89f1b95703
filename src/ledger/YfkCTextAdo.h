#pragma once
// Statement of one sub-account over a period: the opening balance from the year's
// sums, the movements with their running balance and the closing balance.

#include "ledger/ConsultaCuenta.h"

namespace velmor
{

class YfkCTextAdo : public ConsultaCuenta
{
    Q_OBJECT
public:
    explicit YfkCTextAdo(QWidget* parent = nullptr);

    Importe SaldoInicial;
    Importe SumaMovimientos;
    // The movements the statement shows, as read; the listing copies them.
    QList<QSqlRecord> RsMovtos;

    // The statement by the year rule; false when the account has no sums rows.
    bool Extracto(QString codigo, const QDate& desde, const QDate& hasta);
    void aceptaCuenta();
    void recalcula();
    void listar();
    void enterSubctaini() override;

protected:
    void activa() override;
    void coloca(int ancho, int alto) override;
    void enterEn(QLineEdit* caja) override;
    void dejaCaja(QLineEdit* caja) override;
    void entraCaja(QLineEdit* caja) override;

private:
    QString m_fechaAlEntrar;
};

} // namespace velmor
