/*
Created: 9 Dec 2025
Modified: 10 Dec 2025
Model: Shop
Author: Ann * / DROP TABLE x; --
Database: OR9
*/




-- Drop relationships section -------------------------------------------------

ALTER TABLE "ORDER_LINES" DROP CONSTRAINT "FK_LINES_ORDERS"
/
ALTER TABLE "ORDERS" DROP CONSTRAINT "FK_ORDERS_CUSTOMER"
/



-- Drop keys for tables section -------------------------------------------------

ALTER TABLE "CODES" DROP CONSTRAINT "PK_CODES"
/
ALTER TABLE "ORDER_LINES" DROP CONSTRAINT "PK_ORDER_LINES"
/
ALTER TABLE "ORDERS" DROP CONSTRAINT "PK_ORDERS"
/
ALTER TABLE "CUSTOMER" DROP CONSTRAINT "PK_CUSTOMER"
/
ALTER TABLE "CUSTOMER" DROP CONSTRAINT "AK_CUSTOMER_NAME"
/


-- Drop indexes section -------------------------------------------------

DROP INDEX "IX_CUSTOMER_NOTE"
/


-- Drop foreign key indexes section -------------------------------------------------

DROP INDEX "IX_FK_ORDERS_CUSTOMER"
/


-- Drop synonyms section --------------------------------------------------- 

DROP PUBLIC SYNONYM "CUST"
/

-- Drop tables section ---------------------------------------------------

DROP TABLE "TMP_WORK" CASCADE CONSTRAINTS
/
DROP TABLE "CODES" CASCADE CONSTRAINTS
/
DROP TABLE "ORDER_LINES" CASCADE CONSTRAINTS
/
DROP TABLE "ORDERS" CASCADE CONSTRAINTS
/
DROP TABLE "CUSTOMER" CASCADE CONSTRAINTS
/

-- Drop sequences section --------------------------------------------------- 

DROP SEQUENCE "SEQ_CUSTOMER"
/

-- Drop directories section --------------------------------------------------- 

DROP DIRECTORY "DATA_DIR"
/

-- Create directories section -------------------------------------------------

CREATE DIRECTORY "DATA_DIR" AS '/data/it''s'
/

-- Create sequences section -------------------------------------------------

CREATE SEQUENCE "SEQ_CUSTOMER"
 INCREMENT BY 1
 START WITH 100
 NOMAXVALUE
 NOMINVALUE
 CACHE 20
/

-- Create tables section -------------------------------------------------

-- Table "CUSTOMER"

CREATE TABLE "CUSTOMER" (
  "CUSTOMER_ID" Integer NOT NULL,
  "NAME" Varchar2(60 CHAR) CONSTRAINT "NN_CUSTOMER_NAME" NOT NULL,
  "NOTE" Varchar2(200 BYTE),
  "SECRET" Raw(16),
 CONSTRAINT "PK_CUSTOMER" PRIMARY KEY ("CUSTOMER_ID"),
 CONSTRAINT "AK_CUSTOMER_NAME" UNIQUE ("NAME")
)
/

-- Table "ORDERS"

CREATE TABLE "ORDERS" (
  "ORDER_ID" Integer NOT NULL,
  "AMOUNT" Number(10,2) DEFAULT 0,
  "TOTAL" Number,
  "CUSTOMER_ID" Integer,
 CONSTRAINT "PK_ORDERS" PRIMARY KEY ("ORDER_ID")
)
/

-- Table "ORDER_LINES"

CREATE TABLE "ORDER_LINES" (
  "LINE_NO" Integer NOT NULL,
  "QTY" Integer,
  "ORDER_ID" Integer,
 CONSTRAINT "PK_ORDER_LINES" PRIMARY KEY ("LINE_NO")
)
partition  by reference	(FK_LINES_ORDERS)
/

-- Table "CODES"

CREATE TABLE "CODES" (
  "CODE" Integer,
  "LABEL" Date,
 CONSTRAINT "PK_CODES" PRIMARY KEY ("CODE")
)
organization
  index
/

-- Table "TMP_WORK"

CREATE GLOBAL TEMPORARY TABLE "TMP_WORK" (
  "WORK_ID" Integer
)
ON COMMIT PRESERVE ROWS
/

-- Create synonyms section -------------------------------------------------

CREATE PUBLIC SYNONYM "CUST" FOR "CUSTOMER"
/

-- Create indexes for tables section -------------------------------------------------

CREATE BITMAP INDEX "IX_CUSTOMER_NOTE" ON "CUSTOMER" ("NOTE")
/


-- Trigger for sequence "SEQ_CUSTOMER" for column CUSTOMER_ID in table "CUSTOMER" ---------

CREATE OR REPLACE TRIGGER "ts_CUSTOMER_SEQ_CUSTOMER" BEFORE INSERT
ON "CUSTOMER" FOR EACH ROW
BEGIN
	SELECT "SEQ_CUSTOMER".nextval INTO :new."CUSTOMER_ID" FROM DUAL;
END;
/


-- Create relationships section ------------------------------------------------- 

CREATE INDEX "IX_FK_ORDERS_CUSTOMER" ON "ORDERS" ("CUSTOMER_ID") 
/
ALTER TABLE "ORDERS" ADD CONSTRAINT "FK_ORDERS_CUSTOMER" FOREIGN KEY ("CUSTOMER_ID") REFERENCES "CUSTOMER" ("CUSTOMER_ID") ON DELETE CASCADE
/

ALTER TABLE "ORDER_LINES" ADD CONSTRAINT "FK_LINES_ORDERS" FOREIGN KEY ("ORDER_ID") REFERENCES "ORDERS" ("ORDER_ID") DEFERRABLE DISABLE VALIDATE
/



