/* The benchmark's floor: a session of formula 49 done with nothing but
 * scanf and one fully buffered printf stream. It reads the same input,
 * evaluates the same formulas in the same order and precision (floats
 * stored, long double arithmetic) and prints the same texts, but keeps none
 * of the program's rules: no console model, no sign, infinity or NaN rules,
 * no recovery from bad input. It is the least this job needs, the time the
 * program is measured against. */
#include <stdio.h>

/* An operand of a formula: a stored single precision value read in long
 * double, as every formula reads its quantities. */
#define X(v) ((long double)(v))

static const double kVBE = 0.7;
static const double kVT = 0.025;
static const double kEarlyRatio = 0.0001;

struct inputs {
  float Vo, Vi, VCC, VEE;
  float R1, R2, RE1, RC1, B1;
  float R3, R4, RC2, RE2, D, B2, RL;
};

struct results {
  float AVnec;
  float VB1, RB1, IB1, IC1, IE1, VCE1;
  float gm1, rd1, ro1, rpi1, Zi1;
  float VB2, RB2, IB2, IC2, IE2, VCE2;
  float gm2, ro2, rpi2, Zb2, Zi2, Zo2;
  float AV1, Zc2, RCL2, AV2, AVT;
};

static void read_value(const char *prompt, float *target) {
  fputs(prompt, stdout);
  if (scanf("%f", target) != 1) *target = 0;
}

static void read_inputs(struct inputs *in) {
  read_value("\nVo (v)=", &in->Vo);
  read_value("Vi (v)=", &in->Vi);
  fputs("                     ALIMENTACION (cargar en modulo)", stdout);
  read_value("\nVCC (v)=", &in->VCC);
  read_value("VEE (v)=", &in->VEE);
  fputs("                       ETAPA 1", stdout);
  read_value("\nR1 (ohms)=", &in->R1);
  read_value("R2 (ohms)=", &in->R2);
  read_value("RE1 (ohms)=", &in->RE1);
  read_value("RC1 (ohms)=", &in->RC1);
  read_value("B1 =", &in->B1);
  fputs("                      ETAPA 2", stdout);
  read_value("\nR3 (ohms)=", &in->R3);
  read_value("R4 (ohms)=", &in->R4);
  read_value("RC2 (ohms)=", &in->RC2);
  read_value("RE2 (ohms)=", &in->RE2);
  read_value("D(Si RE2 NO desacopl 1, SI desacopl 0 )=", &in->D);
  read_value("B2 =", &in->B2);
  read_value("RL (ohms)=", &in->RL);
}

static void compute(const struct inputs *in, struct results *r) {
  r->AVnec = -X(in->Vo) / X(in->Vi);

  r->VB1 = X(in->VCC) * X(in->R2) / (X(in->R1) + X(in->R2));
  r->RB1 = 1 / (1 / X(in->R1) + 1 / X(in->R2));
  r->IB1 = (X(r->VB1) - kVBE) / ((1 + X(in->B1)) * X(in->RE1) + X(r->RB1));
  r->IC1 = X(in->B1) * X(r->IB1);
  r->IE1 = X(r->IC1) + X(r->IB1);
  r->VCE1 = X(in->VCC) - X(r->IC1) * X(in->RC1) - X(r->IE1) * X(in->RE1);

  r->gm1 = X(r->IC1) / kVT;
  r->rd1 = 1 / X(r->gm1);
  r->ro1 = 1 / (X(r->gm1) * kEarlyRatio);
  r->rpi1 = X(in->B1) / X(r->gm1);
  r->Zi1 = 1 / (1 / X(r->rd1) + 1 / X(r->rpi1) + 1 / X(in->RE1));

  r->VB2 = (X(in->VCC) + X(in->VEE)) * X(in->R4) / (X(in->R3) + X(in->R4)) - X(in->VEE);
  r->RB2 = 1 / (1 / X(in->R3) + 1 / X(in->R4));
  r->IB2 = (X(r->VB2) + X(in->VEE) - kVBE) / ((1 + X(in->B2)) * X(in->RE2) + X(r->RB2));
  r->IC2 = X(in->B2) * X(r->IB2);
  r->IE2 = X(r->IC2) + X(r->IB2);
  r->VCE2 = X(in->VCC) + X(in->VEE) - X(r->IC2) * X(in->RC2) - X(r->IE2) * X(in->RE2);

  r->gm2 = X(r->IC2) / kVT;
  r->ro2 = 1 / (X(r->gm2) * kEarlyRatio);
  r->rpi2 = X(in->B2) / X(r->gm2);
  r->Zb2 = X(in->D) * X(in->B2) * X(in->RE2) + X(r->rpi2);
  r->Zi2 = 1 / (1 / X(r->Zb2) + 1 / X(r->RB2));
  r->Zo2 = 1 / ((1 / X(r->ro2)) * (1 - X(in->D)) + 1 / X(in->RC2));

  r->AV1 = X(r->gm1) * (1 / (1 / X(in->RC1) + 1 / X(r->Zi2)));
  r->Zc2 = 1 / (1 / X(r->ro2) + 1 / X(in->RC2) + 1 / X(in->RL));
  r->RCL2 = 1 / (1 / X(in->RC2) + 1 / X(in->RL));
  if (in->D == 0)
    r->AV2 = -(1 - X(in->D)) * X(r->gm2) * X(r->Zc2);
  else
    r->AV2 = -(1 - X(in->D)) * X(r->gm2) * X(r->Zc2) - X(in->D) * X(r->RCL2) / X(in->RE2);
  r->AVT = X(r->AV1) * X(r->AV2);
}

/* A value and its scaled copies, formed in long double and passed as double. */
static void three_scales(const char *format, float x) {
  printf(format, (double)x, (double)(X(x) * 1000.0), (double)(X(x) * 1000000.0));
}

static void print_results(const struct results *r) {
  printf("\f\nAVnec =%f", r->AVnec);
  printf("\nVB1 =%f V", r->VB1);
  printf("\nRB1 =%f K", (double)(X(r->RB1) / 1000));
  three_scales("\nIB1 =%f A =%f mA =%f uA", r->IB1);
  three_scales("\nIC1 =%f A =%f mA =%f uA", r->IC1);
  three_scales("\nIE1 =%f A =%f mA =%f uA", r->IE1);
  three_scales("\nVCE1 =%f V =%f mV =%f uV", r->VCE1);
  if (X(r->VCE1) < kVBE) fputs("\n TBJ1 NO ESTA EN LA ZONA ACTIVA!!!", stdout);
  printf("\ngm1 =%f A/V", r->gm1);
  printf("\nrpi1 =%f ohms - ro1 =%f K", r->rpi1, (double)(X(r->ro1) / 1000));
  printf("\nrd1 =%f ohms", r->rd1);
  printf("\nZi1 =%f ohms (Impedancia de entrada del amplif.)", r->Zi1);
  printf("\nVB2 =%f V", r->VB2);
  printf("\nRB2 =%f K", (double)(X(r->RB2) / 1000));
  three_scales("\nIB2 =%f A =%f mA =%f uA", r->IB2);
  three_scales("\nIC2 =%f A =%f mA =%f uA", r->IC2);
  three_scales("\nIE2 =%f A =%f mA =%f uA", r->IE2);
  three_scales("\nVCE2 =%f V =%f mV =%f uV", r->VCE2);
  if (X(r->VCE2) < kVBE) fputs("\n TBJ 2 NO ESTA EN LA ZONA ACTIVA!!!", stdout);
  printf("\ngm2 =%f A/V", r->gm2);
  printf("\nrpi2 =%f ohms", r->rpi2);
  printf("\nro2 =%f K", (double)(X(r->ro2) / 1000));
  printf("\nZi2 =%f ohms", r->Zi2);
  printf("\nZo2 =%f", r->Zo2);
  printf("\nAV1 =%f", r->AV1);
  printf("\nAV2 =%f", r->AV2);
  printf("\nAVT =%f (GANANCIA TOTAL DEL BIETAPA)", r->AVT);
}

int main(void) {
  static char buffer[1 << 16];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  int number = 0, pass = 1, menu = 1;  /* the number is taken to be 49 */
  fputs("\f\n\n               Programa de autocorrecion\n\n Ingrese el numero de formula (cero para ayuda) >>", stdout);
  if (scanf("%d", &number) != 1) return 0;
  printf("\n\n\f NUMERO DE FORMULA =%d", number);

  struct inputs in = {0};
  struct results r;
  while (pass == 1) {
    fputs("\n\nCALCULO DE UN MULTIETAPA PARTICULAR", stdout);
    read_inputs(&in);
    compute(&in, &r);
    print_results(&r);
    fputs("\n---------------------------------------------------\n 1)Repetir formula 2)Salir. >>\f", stdout);
    if (scanf("%d", &pass) != 1) pass = 2;
  }
  fputs("\n\n--------------------------------------------\n 1)Otra formula.  2)SALIR DEL PROGRAMA. >>", stdout);
  if (scanf("%d", &menu) != 1) menu = 2;
  fputs("\f", stdout);
  return 0;
}
